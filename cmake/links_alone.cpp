// The program of the layering checks (cmake/layers.cmake): it does nothing;
// that it links at all is the check.
int main() { return 0; }
