// A file of the suite that only carries a version record, for vekConfig to find.
int main()
{
    return 0;
}
