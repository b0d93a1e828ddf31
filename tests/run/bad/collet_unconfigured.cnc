(expect: 2: 2 Collet open line (output) not defined.)
M21
M30
