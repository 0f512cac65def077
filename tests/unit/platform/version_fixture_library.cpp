// A shared library that only carries a version record, for the version-record reader's tests.
// Its one export is unrelated to the record, which is found without any symbol.
extern "C" int vek_version_fixture_answer()
{
    return 42;
}
