// Placeholder translation unit until the lexer lands.
