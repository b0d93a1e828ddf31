(Demo for the simulated 3-axis inch mill: a pocket outline, a bolt circle of drilled holes)
G20 G17 G90
G0 X0 Y0 Z0.1
G1 Z-0.05 F10
G1 X1 F20
G3 X1.5 Y0.5 I0 J0.5
G1 Y1
G2 X1 Y1.5 I-0.5 J0
G1 X0
G1 Y0
G0 Z0.1
G4 P0.5
G81 X0.25 Y0.25 Z-0.2 R0.05 F8
X1.25
Y1.25
X0.25
G80
G0 Z0.5
G0 X0 Y0
M2
