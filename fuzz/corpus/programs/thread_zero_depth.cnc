(expect: 2: 2 First pass depth (D) cannot be zero.)
G76 X-0.1 Z-1 K0.05 D0 F0.05
M2
