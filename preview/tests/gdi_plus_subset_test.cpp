// Filled in with the TIFF export work.
