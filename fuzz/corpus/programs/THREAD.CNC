(THREAD.CNC - for LATHE2MM.INI, the 2-axis millimetre diameter lathe)
(Faces 26 mm stock, turns a 20 mm shaft with a 10 mm spigot, chamfers the spigot)
(and cuts an M10 x 0.75 thread on it with G76. X words are diameters.)
G21 G90 G18
G00 X30 Z5
M06 T1 (TURNING TOOL 80 DEG)
S600 M03
M07
(Face the end)
G00 X27 Z0
G01 X-0.5 F60
G00 Z1
(Turn to 20 mm over 30 mm)
G00 X24
G01 Z-30 F150
G00 X25 Z1
G00 X22
G01 Z-30
G00 X23 Z1
G00 X20
G01 Z-30
G01 X26
G00 Z1
(Turn the spigot to 10 mm over 15 mm)
G00 X17
G01 Z-15
G00 X18 Z1
G00 X14
G01 Z-15
G00 X15 Z1
G00 X12
G01 Z-15
G00 X13 Z1
G00 X10
G01 Z-15
G01 X20
G00 Z1
(Chamfer the spigot 0.5 x 45 degrees)
G00 X8 Z0.5
G01 X10 Z-0.5 F60
G00 X30 Z5
M06 T2 (THREADING TOOL 60 DEG)
(G76: root diameter 9.08, thread height K 0.46, first pass D 0.1, lead F 0.75, 60 degree flanks)
G00 X12 Z3
G76 X9.08 Z-12 K0.46 D0.1 F0.75 A60
G00 X30 Z5
M05 M09 M30
