# Empties the folder DIR (creating it when missing).
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
