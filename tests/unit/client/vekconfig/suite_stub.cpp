// A file of the suite that only carries a version record, for vekConfig's discovery tests.
int main()
{
    return 0;
}
