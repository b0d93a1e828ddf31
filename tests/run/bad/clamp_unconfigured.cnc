(expect: 2: 2 Clamp closure sense pin not configured.)
M10 Q1
M30
