// The history page (drawn below).
