(expect: 2: 2 Tool number 70 is out of range)
T70
M2
