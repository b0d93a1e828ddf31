(expect: 2: 11 Axis A is not configured on this machine.)
G0 X1 A4
M30
