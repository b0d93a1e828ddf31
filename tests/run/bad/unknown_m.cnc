(expect: 3: 11 M word "7" is not implemented or understood.)
G90
M7
M2
