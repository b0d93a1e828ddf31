(expect: 2: 2 Expected lead parameter K.)
G33 Z-1
M2
