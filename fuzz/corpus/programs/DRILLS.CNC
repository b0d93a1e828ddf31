(DRILLS.CNC - for MILL3IN.INI, the 3-axis inch mill)
(Four holes centre drilled with G81, peck drilled with G83, one counterbore with G82.)
G20 G90 G17
G00 Z0.5
G00 X0 Y0
M06 T1 (CENTER DRILL #3)
S1200 M03
M08
(G81: the retract level R and the depth Z are remembered from hole to hole)
G81 X0.5 Y0.5 Z-0.1 R0.1 F6
X1.5
Y1.5
X0.5
G80
G00 Z0.5
M06 T2 (DRILL 0.25 DIA)
(G83: pecks of Q 0.2 with a full retract to R after each)
G83 X0.5 Y0.5 Z-0.6 R0.1 Q0.2 F5
X1.5
Y1.5
X0.5
G80
G00 Z0.5
M06 T3 (COUNTERBORE 0.44 DIA)
(G82: dwell P 500 ms at the bottom)
G82 X1.0 Y1.0 Z-0.25 R0.1 P500 F4
G80
G00 Z0.5
G00 X0 Y0
M05 M09 M30
