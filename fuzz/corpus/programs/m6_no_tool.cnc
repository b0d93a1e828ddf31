(expect: 2: 2 Error: A T word is required for M06.)
M6
M30
