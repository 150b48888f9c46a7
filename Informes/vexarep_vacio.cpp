namespace vexarep {}
