namespace bd {}
