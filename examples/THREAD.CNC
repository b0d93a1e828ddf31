(THREAD.CNC - for LATHE2MM.INI, the 2-axis millimetre diameter lathe)
(Faces and turns a 20 mm shaft from 26 mm stock, chamfers it and cuts an M20 x 1.5 thread.)
(X words are diameters.)
G21 G90 G18
G00 X30 Z5
M06 T1 (TURNING TOOL 80 DEG)
S800 M03
M07
(Face the end)
G00 X27 Z0
G01 X-0.5 F60
G00 Z1
(Turn in three passes to 20 mm over 30 mm)
G00 X24
G01 Z-30 F120
G00 X25 Z1
G00 X22
G01 Z-30
G00 X23 Z1
G00 X20
G01 Z-30
G01 X26
G00 Z1
(Chamfer 1 x 45 degrees)
G00 X16
G01 X20 Z-1 F60
G00 X30 Z5
M06 T2 (THREADING TOOL 60 DEG)
(G76: root diameter 18.2, thread height K 0.9, first pass D 0.2, lead F 1.5, 60 degree flanks)
G00 X22 Z2
G76 X18.2 Z-20 K0.9 D0.2 F1.5 A60
G00 X30 Z5
M05 M09 M30
