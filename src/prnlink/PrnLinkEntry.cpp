// Entry points of the printer-utility library. Filled in with the emulated printer.
