(expect: 3: 11 M word "87" is not implemented or understood.)
G90
M87
M2
