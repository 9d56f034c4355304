// Placeholder while the painting code is written.
