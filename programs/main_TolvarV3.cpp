/*
 * Starts the program as edition 3 through the shared startProgram.
 */
#include "start.h"

int main(int argc, char **argv) { return startProgram(argc, argv, 3); }
