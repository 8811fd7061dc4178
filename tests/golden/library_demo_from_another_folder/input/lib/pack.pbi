; A packer with its own demo
Procedure.i Pack(file$)
  ProcedureReturn LoadImage(#PB_Any, #PB_Compiler_FilePath + "icons/pack.png")
EndProcedure

Procedure DemoWindow()
  OpenWindow(0, 0, 0, 200, 100, "Demo of " + #PB_Compiler_File)
EndProcedure

CompilerIf #PB_Compiler_IsMainFile
  ; The demo runs only when this file is opened on its own
  XIncludeFile "demo_data.pbi"
  Pack("TestPack.zip")
  DemoWindow()
CompilerElse
  #PackIsLibrary = #PB_Compiler_IsIncludeFile
CompilerEndIf
