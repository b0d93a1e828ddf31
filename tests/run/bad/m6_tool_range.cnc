(expect: 2: 2 Error: Tool number 70 is out of range)
M6 T70
M30
