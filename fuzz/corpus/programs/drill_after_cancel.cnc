(expect: 4: 2 X word required.)
G81 X1 Y1 Z-0.2 R0.1 F5
G80
G81 Y2
M2
