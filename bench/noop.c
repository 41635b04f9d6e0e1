/* The command both configured commands run in the benchmark: it does
 * nothing and ends at once.  Linked statically where the system allows, so
 * that a start costs only the exec, with no dynamic loader and no locale. */
int main(void) { return 0; }
