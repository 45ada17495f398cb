// Placeholder translation unit until semantic analysis lands.
