(expect: 2: 2 PLC handshake output not configured; required for M71)
M71
M30
