(expect: 2: 2 Sorry, G16 is no longer supported.   Contact author if you need this code,  or use a prior version of Moltrane.)
G16
M2
