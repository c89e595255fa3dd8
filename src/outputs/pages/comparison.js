// The comparison page (drawn below).
