(expect: 2: 2 Zero or negative feedrate)
G1 X1 F0
M2
