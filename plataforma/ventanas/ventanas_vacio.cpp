namespace ventanas {}
