(expect: 3: 3 End-of-file encountered.)
G0 X0.1
