(SUBS.CNC - for MILL3IN.INI, the 3-axis inch mill)
(A square of four holes: each is spotted and drilled by subroutines called with M98,)
(and a jump with M97 passes over the subroutines to the end of the program.)
(Each call carries an N word of its own: the return finds the caller by it.)
G20 G90 G17
G00 Z0.5
M06 T5 (DRILL 0.201 DIA)
S1500 M03
M08
G00 X0.5 Y0.5
N10 M98 O100
G00 X1.5 Y0.5
N20 M98 O100
G00 X1.5 Y1.5
N30 M98 O100
G00 X0.5 Y1.5
N40 M98 O100
M97 O900
N100 M98 O200 (HOLE: SPOT, THEN DRILL AT THE CURRENT X Y)
G91
G01 Z-0.6 F8
G00 Z0.6
G90
M99
N200 G91 (SPOT FACE, CALLED FROM THE HOLE SUBROUTINE)
G01 Z-0.55 F10
G00 Z0.55
G90
M99
N900 G00 Z0.5
G00 X0 Y0
M05 M09 M30
