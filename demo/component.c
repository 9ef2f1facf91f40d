// Entry points of the demonstration components: they are real Windows programs and libraries
// that do nothing, built without a C runtime.
int __stdcall DllMainCRTStartup(void* instance, unsigned reason, void* reserved) {
    (void)instance;
    (void)reason;
    (void)reserved;
    return 1;
}

int mainCRTStartup(void) { return 0; }
