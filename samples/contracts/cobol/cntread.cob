      *> Lists the contracts of one appliance as the grid fill reads them:
      *> start on alternate key 1 at the appliance code and zeros, read next
      *> while the appliance code matches. File from CNTFILE, appliance from
      *> CNTAPPA; one line per contract: prime code, "data iniz".
       IDENTIFICATION DIVISION.
       PROGRAM-ID. cntread.
       ENVIRONMENT DIVISION.
       INPUT-OUTPUT SECTION.
       FILE-CONTROL.
       COPY "cntfile.cpy".
       DATA DIVISION.
       FILE SECTION.
       COPY "cntrecord.cpy".
       WORKING-STORAGE SECTION.
       01 WS-NAME PIC X(1024).
       01 WS-APPA PIC X(9).
       01 WS-ST   PIC XX.
       PROCEDURE DIVISION.
           ACCEPT WS-NAME FROM ENVIRONMENT "CNTFILE"
           ACCEPT WS-APPA FROM ENVIRONMENT "CNTAPPA"
           OPEN INPUT CNT
           DISPLAY "OPEN " WS-ST
           IF WS-ST NOT = "00"
               STOP RUN
           END-IF
           MOVE ALL "0" TO CNT-REC
           MOVE WS-APPA TO CNT-APPA
           START CNT KEY IS NOT LESS THAN CNT-ALT1
           DISPLAY "START " WS-ST
           PERFORM UNTIL WS-ST NOT = "00"
               READ CNT NEXT
               IF WS-ST = "00"
                   IF CNT-APPA NOT = WS-APPA
                       MOVE "99" TO WS-ST
                   ELSE
                       DISPLAY CNT-PRIME " " CNT-DINIZ
                   END-IF
               END-IF
           END-PERFORM
           CLOSE CNT
           DISPLAY "CLOSE " WS-ST
           STOP RUN.
