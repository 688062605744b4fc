// The game's executable: parses the command line, picks the backends and runs the loop.
int main() { return 0; }
