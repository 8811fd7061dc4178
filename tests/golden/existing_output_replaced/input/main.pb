Debug 1
