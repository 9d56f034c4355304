// Placeholder while the grey conversion is written.
