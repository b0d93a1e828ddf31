/*
 * Hands the command line to RunProgram and returns its status.
 */
#include "app/program.h"

int main(int argc, char** argv) { return moltrane::RunProgram(argc, argv); }
