// Returns 0 and neither opens a file nor converts text.
int Nothing() { return 0; }
