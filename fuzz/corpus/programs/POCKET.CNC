(POCKET.CNC - for MILL4MM.INI, the 4-axis millimetre mill)
(A 40 x 30 mm pocket with 5 mm corner radii, cut in two 2 mm steps with a 6 mm end mill.)
G21 G90 G17
G00 Z5
G00 X0 Y0
M06 T4 (END MILL 6 MM)
S2000 M03
M07
(First step: clear the middle, then the outline with its corner arcs)
G00 X10 Y10
G01 Z-2 F100
G01 X30 F300
G01 Y20
G01 X10
G01 Y10
G01 X5 Y0
G01 X35
G03 X40 Y5 I0 J5
G01 Y25
G03 X35 Y30 I-5 J0
G01 X5
G03 X0 Y25 I0 J-5
G01 Y5
G03 X5 Y0 I5 J0
(Second step, the same path 2 mm deeper)
G00 Z1
G00 X10 Y10
G01 Z-4 F100
G01 X30 F300
G01 Y20
G01 X10
G01 Y10
G01 X5 Y0
G01 X35
G03 X40 Y5 I0 J5
G01 Y25
G03 X35 Y30 I-5 J0
G01 X5
G03 X0 Y25 I0 J-5
G01 Y5
G03 X5 Y0 I5 J0
(A climb-milled finishing pass clockwise)
G02 X0 Y5 I0 J5
G01 Y25
G02 X5 Y30 I5 J0
G01 X35
G02 X40 Y25 I0 J-5
G01 Y5
G02 X35 Y0 I-5 J0
G01 X5
G00 Z5
G00 X0 Y0
M05 M09 M30
