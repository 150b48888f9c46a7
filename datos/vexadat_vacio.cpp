namespace vexadat {}
