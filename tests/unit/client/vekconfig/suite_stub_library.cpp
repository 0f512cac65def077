// A library of the suite that only carries a version record, for vekConfig's discovery tests.
extern "C" int vek_suite_stub()
{
    return 0;
}
