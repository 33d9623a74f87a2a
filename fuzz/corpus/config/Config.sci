; Tolvek3D_KRV configuration of the sample installation: one station with one simulation
; module, the sea-water cooling system trainer. INFO syntax; every key not written here takes
; its default. Values in double quotes treat "\" as an escape: write folders unquoted.
SimulatorConfig_Section
{
    sSimNameOrStation "Sea-Water Cooling System"
    sSimulatorVersion KRV
    sWindowTitle "Tolvek3D KRV"
    sLanguage eng

    ; Files on disk, no resource library.
    bGFXFromResource 0
    bPlaySounds 1

    ; One monitor, a window with a border at the monitor's own size.
    iMultiMonitorsMaxCount 1
    bMultiMonitorsSet 0
    bMultiMonitor3D 0
    iWindowsWithBorder 1
    iDoNotUse1stMonitor 0
    sResolution Auto

    ; A stand-alone trainer: no master, no slaves, the module carries out its own commands.
    iMasterSlaveInstr 0
    iSlavesCount 0
    bNetworkVersion 0
    bStandAloneCBTModule 1

    ; Shown while the scene loads; drawn by the build (data/pictures).
    sLoadingBmpFileName Loading.bmp

    iStartRoomNo 0
    iRenderQuality 10
    bUseFX 0
    bHelpEnabledOnStartup 1
}

SimModules_DLL
{
    Halcora
    {
        bEnabled 1
        i_gDT_ID 0
        sSimModulePath Halcora
        sSimModulesDllFileName Halcora_3D_SMD_KRV.smd
        sSerializableName Halcora_KRV
        sSceneINFOFileName Halcora.sdi
        sTolvek2DQtFileName Halcora_2D.so
        sSimModule_QDTDescriptionsXlsFileName QDTDescriptions.xls
    }
}
