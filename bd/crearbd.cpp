#include <cstdio>
int main() { std::fprintf(stderr, "vexa-crearbd: not built yet\n"); return 1; }
