// A library that loads but exports no help table: the program must report a failed start of help.
extern "C" __attribute__((visibility("default"))) int help_library_without_export_list() {
    return 0;
}
