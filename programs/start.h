#pragma once
// What both programs do at start: the application, its fonts and direction,
// the windows of the edition, and the login window.
int startProgram(int argc, char **argv, int edition);
