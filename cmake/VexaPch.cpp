// The host of a shared precompiled header (cmake/Vexa.cmake): compiled once per
// set of compiler flags, its header reused by every target of that set.
int main()
{
    return 0;
}
