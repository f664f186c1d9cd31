      *> Reference file-status reporting module written in COBOL: appends one
      *> line per call to the file named by QUINTREL_MODULE_LOG and returns 7.
      *> The call counter lives in WORKING-STORAGE, so it starts again at 1
      *> after the module has been cancelled.
       IDENTIFICATION DIVISION.
       PROGRAM-ID. vardelum.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
           SELECT LOG-FILE ASSIGN TO DYNAMIC WS-LOG-NAME
               ORGANIZATION IS LINE SEQUENTIAL
               FILE STATUS IS WS-LOG-STATUS.
       DATA DIVISION.
       FILE SECTION.
       FD  LOG-FILE.
       01  LOG-LINE                PIC X(200).
       WORKING-STORAGE SECTION.
       01  WS-LOG-NAME             PIC X(1024) VALUE SPACES.
       01  WS-LOG-STATUS           PIC XX.
       01  WS-CALLS                PIC 9(4) VALUE 0.
       LINKAGE SECTION.
       01  L-COMMON-AREA           PIC X(394).
       01  L-OPERATION             PIC XX.
       01  L-PROGRAM-TAG           PIC X(8).
       01  L-FILE-TEXT             PIC X(150).
       01  L-EXTRA-TEXT            PIC X(150).
       01  L-STATUS-TEXT           PIC X(12).
       01  L-STATUS-KEY            PIC X.
       01  L-STATUS-DETAIL         PIC XXX.
       PROCEDURE DIVISION USING L-COMMON-AREA L-OPERATION
               L-PROGRAM-TAG L-FILE-TEXT L-EXTRA-TEXT
               L-STATUS-TEXT L-STATUS-KEY L-STATUS-DETAIL.
           ADD 1 TO WS-CALLS
           ACCEPT WS-LOG-NAME FROM ENVIRONMENT "QUINTREL_MODULE_LOG"
           IF WS-LOG-NAME NOT = SPACES
               OPEN EXTEND LOG-FILE
               IF WS-LOG-STATUS = "35"
                   OPEN OUTPUT LOG-FILE
               END-IF
               MOVE SPACES TO LOG-LINE
               STRING "vardelum-cobol call=" WS-CALLS
                   " StatusOperation=[" L-OPERATION
                   "] ProgramTag=[" L-PROGRAM-TAG
                   "] StatusText=[" L-STATUS-TEXT
                   "] StatusKey=[" L-STATUS-KEY
                   "] StatusDetail=[" L-STATUS-DETAIL "]"
                   DELIMITED BY SIZE INTO LOG-LINE
               WRITE LOG-LINE
               CLOSE LOG-FILE
           END-IF
           MOVE 7 TO RETURN-CODE
           GOBACK.
